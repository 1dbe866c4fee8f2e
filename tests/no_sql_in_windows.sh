#!/bin/sh
# Fails when a source file of a windows target under the given folder holds a
# string literal that looks like SQL: windows call the procedures of their
# area's logic target, which build the statements with the quoting helper.
found=$(find "$1" -path '*/windows/*' -type f \( -name '*.cpp' -o -name '*.h' \) -exec \
    grep -HniE '"[^"]*(SELECT |INSERT INTO|DELETE |UPDATE |WHERE |ORDER BY|GROUP BY| FROM |LIKE |TRANSFORM )[^"]*"' {} +)
if [ -n "$found" ]; then
    echo "SQL text in a windows target; build it in the area's logic target:"
    echo "$found"
    exit 1
fi
