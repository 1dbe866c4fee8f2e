#!/bin/sh
# Fails when a source file under the given folder runs the event loop itself
# (processEvents, a QEventLoop) anywhere but in the one pump that keeps user
# input out (platform/system/windows/EventPump): windows report long work
# through a Fortschritt instead, so no click re-enters the work halfway.
found=$(find "$1" -type f \( -name '*.cpp' -o -name '*.h' \) ! -path '*/platform/system/windows/EventPump.*' -exec \
    grep -Hn -E 'processEvents|QEventLoop' {} +)
if [ -n "$found" ]; then
    echo "The event loop runs outside the event pump; report through a Fortschritt (ui/windows/Fensterfortschritt.h):"
    echo "$found"
    exit 1
fi
