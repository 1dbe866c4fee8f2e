#!/bin/sh
# Fails when a source file under the given folder holds a catch block that
# drops its error without a word: one without a statement (blanks and comments
# only), or one that neither uses the error it catches nor passes it on
# ("throw") nor says in a comment why dropping it is the contract. Every other
# catch logs the error to the error log, passes it on or reports it.
found=$(find "$1" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 perl -0777 -ne '
    my $text = $_;
    my $comment = qr{//[^\n]*\n|/\*(?:[^*]|\*(?!/))*\*/};
    while ($text =~ m{\bcatch\s*\(((?:[^()]|\([^()]*\))*)\)\s*(\{((?:[^{}"]++|"(?:[^"\\]|\\.)*"|(?2))*)\})}g) {
        my ($parameter, $body) = ($1, $3);
        my $line = 1 + (substr($text, 0, $-[0]) =~ tr/\n//);
        my $code = $body;
        $code =~ s{$comment}{}g;
        if ($code !~ /\S/) {
            print "$ARGV:$line\n";
            next;
        }
        next if $body =~ m{//|/\*} || $code =~ /\bthrow\b|current_exception|\b(?:raise|fail)\s*\(/;
        my ($name) = $parameter =~ /(\w+)\s*$/;
        next if defined $name && $parameter =~ /[&*\s]\s*\Q$name\E\s*$/ && $code =~ /\b\Q$name\E\b/;
        print "$ARGV:$line\n";
    }')
if [ -n "$found" ]; then
    echo "A catch block that drops its error without a word; log the error (platform/log), pass it on, or say in a comment why dropping it is the contract:"
    echo "$found"
    exit 1
fi
