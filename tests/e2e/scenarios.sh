# shellcheck shell=bash
# Sourced by the end-to-end scripts made of scenarios. A scenario is a function
# whose definition starts a line as `scenario_NAME() {`; the build makes each
# one the ctest test TEST.NAME (quindle_e2e in tests/CMakeLists.txt), which
# runs the script with NAME as its last argument, so that ctest runs the
# scenarios side by side, each in an X server of its own.
#   run_scenarios [NAME...]   the named scenarios, or every one without names,
#                             each in a subshell, reported with its time; false
#                             if any failed. A function end_scenario, where the
#                             script has one, runs after each.

run_scenarios() {
  local failed=0 started result scenario
  local -a names=("$@")
  [ ${#names[@]} -gt 0 ] ||
    mapfile -t names < <(declare -F | awk '{ print $3 }' | sed -n 's/^scenario_//p')
  for scenario in "${names[@]}"; do
    if ! declare -F "scenario_$scenario" >/dev/null; then
      echo "FAILED: no scenario named $scenario"
      failed=1
      continue
    fi
    echo "== $scenario"
    started=$SECONDS
    set +e
    (set -e; "scenario_$scenario")
    result=$?
    set -e
    ! declare -F end_scenario >/dev/null || end_scenario
    if [ "$result" -eq 0 ]; then
      echo "ok: $scenario ($((SECONDS - started)) s)"
    else
      echo "FAILED: $scenario ($((SECONDS - started)) s)"
      failed=1
    fi
  done
  return "$failed"
}
