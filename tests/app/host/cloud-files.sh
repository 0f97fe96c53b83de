#!/usr/bin/env bash
# cloud-files.sh CLOUD FOLDER: the cloud's tool works on a file that is or can become the local cloud, and refuses in
# one line, writing nothing, a file that is no database or another store's.
set -u
tool=$1 folder=$2
rm -rf "$folder"
mkdir -p "$folder/files"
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

while read -r file kind; do
    before=$(ls -l --time-style=+%s.%N && md5sum -- *)
    "$tool" --cloud "$file" players >../out 2>../err
    code=$?
    if [[ $kind == taken ]]; then
        if ((code != 0)) || [[ $(sqlite3 "$file" "SELECT count(*) FROM sqlite_master WHERE name = 'accounts'") != 1 ]]; then
            echo "FAILED: $file was not taken as the cloud (exit $code):" && cat ../err
            failures=$((failures + 1))
        fi
    elif ((code != 1)) || [[ -s ../out || $(wc -l <../err) != 1 ]] || ! grep -q "^quiltmoor-cloud: --cloud .*$file" ../err ||
        [[ $(ls -l --time-style=+%s.%N && md5sum -- *) != "$before" ]]; then
        echo "FAILED: $file was not refused in one line, untouched (exit $code):" && cat ../out ../err && ls -l
        failures=$((failures + 1))
    fi
done <<'EOF'
save.json refused
damaged.db refused
line.txt refused
preferences.db refused
new.db taken
empty.db taken
shared.db taken
EOF
exit $((failures > 0))
