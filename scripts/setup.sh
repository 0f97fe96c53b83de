# Shared by run.sh, test.sh and .ci/run, which set $root to the project's folder first.

install_missing_packages() {
    local package missing=() as_root=()
    for package in $(grep -v '^#' "$root/scripts/packages.txt"); do
        [[ $(dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | head -n 1) == installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0

    echo "Installing the missing packages: ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    # Configuring every time also renews the precompiled headers after a system update.
    cmake -S "$root" --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build "$root/build/$preset" ${1+--target "$@"}
}

# run_tests PRESET [CTEST OPTION...]
run_tests() {
    ctest --test-dir "$root/build/$1" -j "$(nproc)" --output-on-failure --no-tests=error --timeout 3000 "${@:2}"
}
