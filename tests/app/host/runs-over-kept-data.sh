#!/usr/bin/env bash
# runs-over-kept-data.sh DRIVER FOLDER: a run with the same seed over data that a run before it changed, as a game
# started again after it was killed, gives its new cats ids that the data does not hold: the stray that it adopts walks
# in, though a run from the data as it was gave her the id of a cat that the data holds now.
set -eu
driver=$1 folder=$2
plays=$(cd "$(dirname "$0")/../../play" && pwd)
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
# drive DATA: the script on the standard input, over that folder.
drive() { "$driver" --data-dir "$1" --seed 1 --clock 2026-06-10T12:00:00Z - 2>>log || { tail -n 5 log >&2 && exit 1; }; }
# adopt CATS: the stray at the porch adopted for gems, named and welcomed, in a town of so many cats; prints her id.
adopt() {
    cat <<PLAY
set save _strayFeed {"State":2,"ArrivedCatId":1006,"ArrivedBodyShape":1,"ArrivedTailLength":2,"PoolCatIds":[1006,1000]}
include $plays/main/enter.inc
network off
wait StrayFeedWindow
wait object AdoptGemButton
tap AdoptGemButton
wait NamingCatWindow
expect disk _catsData._cats.# == $(($1 + 1))
tap NamingCatWindow/ConfirmButton
wait WelcomCatWindow
tap WelcomCatWindow/ConfirmButton
wait MainWindow
dump save _catsData._cats.$1.CatInstanceId
PLAY
}
cats='{"CatInstanceId":"c0","CatId":1000},{"CatInstanceId":"c1","CatId":1001}'

cat <<PLAY | drive data >/dev/null
include $plays/main/returning.inc
set save _progress._level 10
set save _town._unlockedRegionIndices [0,1,2,3]
set save _currency._freeGem 20
set save _catsData._cats [$cats,{"CatInstanceId":"c2","CatId":1005}]
PLAY
cp -r data first
first=$(adopt 3 | drive first)
# The town's third cat takes the id that the stray of that run had.
echo "set save _catsData._cats [$cats,{\"CatInstanceId\":$first,\"CatId\":1005}]" | drive data >/dev/null
second=$(adopt 3 | drive data)
[[ $second != "$first" ]]
