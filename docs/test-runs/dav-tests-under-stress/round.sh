#!/bin/bash
# round.sh N: the three DAV tests side by side under stress-ng --cpu 16, raw output in /tmp/i31-load/N-*.txt
n=$1; wt=/work/wt-i31; cli=/tmp/i31-load/bin/fennimore-cli; out=/tmp/i31-load
stress-ng --cpu 16 --timeout 4000s > $out/$n-stress-ng.txt 2>&1 &
stress=$!
sleep 20
( while true; do echo "$(date -u +%T) $(cut -d' ' -f1-3 /proc/loadavg)"; sleep 30; done ) > $out/$n-load.txt &
loadlog=$!
run() { local name=$1; shift; local start=$(date +%s); { echo "\$ $*"; echo "started $(date -u +%T), load $(cut -d' ' -f1-3 /proc/loadavg)"; timeout 3600 "$@" 2>&1; rc=$?; echo "exit $rc after $(( $(date +%s) - start )) s, load $(cut -d' ' -f1-3 /proc/loadavg)"; } > $out/$n-$name.txt; }
run publish_e2e /usr/bin/python3 $wt/tests/publish_e2e.py $cli & p1=$!
run carddav_import_e2e $wt/tests/carddav_import_e2e.sh $cli & p2=$!
run dav_client_test /tmp/i31-load/bin/sync_test --gtest_filter='DavClientTest.*' & p3=$!
wait $p1 $p2 $p3
kill $stress $loadlog
wait $stress $loadlog 2>/dev/null
echo round $n done > $out/$n-done.txt
