#!/usr/bin/env bash
# cloud-files.sh CLOUD FOLDER: the cloud's tool works on a file that is or can become the local cloud, and refuses in
# one line, writing nothing, a file that is no plain file, no database or another store's; on a cloud's file that
# another process keeps locked or that cannot be written, it says so in one line.
set -u
tool=$1 folder=$2
# What the last run made read-only is made writable again, to be removed.
[[ ! -d $folder ]] || chattr -R -i "$folder" 2>/dev/null
rm -rf "$folder"
mkdir -p "$folder/files" "$folder/kept"
cd "$folder/files"
failures=0

echo '{"_progress":{"_level":3}}' >save.json
{ printf 'SQLite format 3\0' && head -c 4080 /dev/zero | tr '\0' x; } >damaged.db
# Left in the write-ahead mode in which the cloud too leaves its file.
sqlite3 preferences.db 'PRAGMA journal_mode = WAL; CREATE TABLE preferences (key TEXT, value TEXT)' >/dev/null
sqlite3 shared.db 'PRAGMA journal_mode = WAL; CREATE TABLE preferences (key, value); CREATE TABLE secrets (name, value)' \
    >/dev/null
: >empty.db
# Which SQLite would take for an empty database.
echo >line.txt
mkdir folder
mkfifo pipe
sqlite3 columns.db 'CREATE TABLE documents (key TEXT, value TEXT)'
sqlite3 view.db 'CREATE TABLE named (name, value); CREATE VIEW secrets AS SELECT * FROM named'

# What the folder holds, reading only its plain files.
contents() {
    ls -l --time-style=+%s.%N && find . -maxdepth 1 -type f -exec md5sum -- {} + | sort
}

while read -r file kind; do
    before=$(contents)
    timeout 20 "$tool" --cloud "$file" players >../out 2>../err
    code=$?
    if [[ $kind == taken ]]; then
        if ((code != 0)) || [[ $(sqlite3 "$file" "SELECT count(*) FROM sqlite_master WHERE name = 'accounts'") != 1 ]]; then
            echo "FAILED: $file was not taken as the cloud (exit $code):" && cat ../err
            failures=$((failures + 1))
        fi
    elif ((code != 1)) || [[ -s ../out || $(wc -l <../err) != 1 ]] || ! grep -q "^quiltmoor-cloud: --cloud .*$file" ../err ||
        [[ $(contents) != "$before" ]]; then
        echo "FAILED: $file was not refused in one line, untouched (exit $code):" && cat ../out ../err && ls -l
        failures=$((failures + 1))
    fi
done <<'EOF'
save.json refused
damaged.db refused
line.txt refused
preferences.db refused
folder refused
pipe refused
/dev/null refused
/dev/zero refused
columns.db refused
view.db refused
new.db taken
empty.db taken
shared.db taken
EOF

# says FILE "WHAT IT SAYS": the tool fails on the cloud's file in one line that names it and says why.
says() {
    timeout 20 "$tool" --cloud "$1" players >../out 2>../err
    local code=$?
    if ((code != 1)) || [[ -s ../out || $(wc -l <../err) != 1 ]] || ! grep -qF -- "--cloud '$1' cannot be used: $2" ../err; then
        echo "FAILED: exit $code, and no one line that '$1' $2:" && cat ../out ../err
        failures=$((failures + 1))
    fi
}
cd ../kept
"$tool" --cloud cloud.db account ann >/dev/null
# Another game's write that never ends, as a process that hangs while it holds the file.
coproc holder { sqlite3 cloud.db; }
echo "BEGIN IMMEDIATE; DELETE FROM accounts; SELECT 'held';" >&"${holder[1]}"
read -r -t 10 -u "${holder[0]}" held
says cloud.db "another process keeps it locked"
exec {holder[1]}>&-
wait
[[ $(sqlite3 cloud.db 'SELECT count(*) FROM accounts') == 1 ]] || { echo "FAILED: the held write went through" && failures=$((failures + 1)); }

# Read-only to root too, where the file system can mark it so.
mkdir shut
cp cloud.db shut/
chmod a-w shut/cloud.db shut
[[ ! -w shut ]] || chattr +i shut/cloud.db shut 2>/dev/null
if [[ -w shut ]]; then
    echo "Not checked here: a read-only file and folder, which this file system cannot make for $(id -un)."
else
    says shut/cloud.db "it, its folder or its file system is read-only"
    says shut/new.db "it, its folder or its file system is read-only"
    chattr -i shut/cloud.db shut 2>/dev/null
fi
exit $((failures > 0))
