#!/bin/sh
# Fails when a source file under the given folder holds a catch block without a
# statement (blanks and comments only): every catch logs the error to the error
# log or passes it on, so no failure vanishes.
found=$(find "$1" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 perl -0777 -ne '
    my $text = $_;
    while ($text =~ m{\bcatch\s*\((?:[^()]|\([^()]*\))*\)\s*\{((?:\s|//[^\n]*\n|/\*(?:[^*]|\*(?!/))*\*/)*)\}}g) {
        my $line = 1 + (substr($text, 0, $-[0]) =~ tr/\n//);
        print "$ARGV:$line\n";
    }')
if [ -n "$found" ]; then
    echo "A catch block without a statement; log the error (platform/log) or pass it on:"
    echo "$found"
    exit 1
fi
