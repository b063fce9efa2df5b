#!/bin/sh
# What the driver launches: the program with the driver's arguments, its exit status kept in a
# file for the test, which is not the program's parent and so cannot wait for it.
"$ZUNO_E2E_PROGRAM" "$@"
status=$?
printf '%s\n' "$status" >"$ZUNO_E2E_EXIT_FILE"
exit "$status"
