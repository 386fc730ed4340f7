#!/bin/sh
# Fetches the parallel corpora of the conversion quality report (bench/conversion_quality.cpp)
# into <build folder>/quality-corpus: human references, each line in Simplified and in
# Traditional. Nothing lands in the repository; each corpus is fetched once.
#
# Literature (tw_lit*.txt, hk_lit*.txt): the Taiwan and Hong Kong literature sets of 2kenize
# (github.com/pranav-ust/2kenize, dataset/, MIT licence), 3,000 lines each.
# Bible (cuv_*.txt): the Chinese Union Version in its Traditional (cuv) and Simplified (cuvs)
# editions from github.com/tkacikr/bible-tools (bibles/zh/), one verse a line, in the same
# order; verses missing from either edition are left out.
# Each repository is read from a git clone at a fixed commit; a folder that holds one (a git
# directory) may be given instead of cloning.
# usage: fetch-quality-corpus.sh <build folder> [2kenize git directory] [bible-tools git directory]
set -eu
build=${1:?usage: fetch-quality-corpus.sh <build folder> [2kenize git directory] [bible-tools git directory]}
out="$build/quality-corpus"
mkdir -p "$out"
twokenize_commit=b6be9997fe22a02427cb5e21bddc7f764cd71203
bible_commit=90a9bf78dc93bc9eaa8094c928bf255dc572d28d

# A git directory of the repository at the commit: the one given, or a bare clone made here.
repository() {
    given=$1 url=$2 commit=$3 name=$4
    if [ -n "$given" ]; then echo "$given"; return 0; fi
    dir="$out/$name.git"
    if ! git --git-dir="$dir" cat-file -e "$commit^{commit}" 2>/dev/null; then
        rm -rf "$dir"
        git clone --quiet --bare "$url" "$dir" >&2 || {
            echo "fetch-quality-corpus: git clone $url failed (is GitHub reachable?)" >&2
            return 1
        }
    fi
    echo "$dir"
}

if [ ! -s "$out/tw_lit.txt" ] || [ ! -s "$out/hk_lit_sim.txt" ]; then
    git_dir=$(repository "${2:-}" https://github.com/pranav-ust/2kenize "$twokenize_commit" 2kenize)
    for f in tw_lit tw_lit_sim hk_lit hk_lit_sim; do
        git --git-dir="$git_dir" show "$twokenize_commit:dataset/$f.txt" > "$out/$f.txt.part"
        mv "$out/$f.txt.part" "$out/$f.txt"
    done
fi

if [ ! -s "$out/cuv_traditional.txt" ] || [ ! -s "$out/cuv_simplified.txt" ]; then
    git_dir=$(repository "${3:-}" https://github.com/tkacikr/bible-tools "$bible_commit" bible-tools)
    tmp=$(mktemp -d "$out/fetch.XXXXXX")
    for edition in cuv cuvs; do
        for book in $(seq -w 1 66); do
            git --git-dir="$git_dir" show "$bible_commit:bibles/zh/$edition/books/$book.js" > "$tmp/$edition-$book.js"
        done
    done
    # Each book is a JavaScript object of chapters of verses; a verse's number and markup go,
    # and so do its blanks.
    perl -MJSON::PP -CSD -e '
        my ($tmp, $out) = @ARGV;
        my (@trad, @simp);
        for my $book (map { sprintf "%02d", $_ } 1 .. 66) {
            my %v;
            for my $edition ("cuv", "cuvs") {
                open(my $f, "<:encoding(UTF-8)", "$tmp/$edition-$book.js") or die "$edition $book: $!";
                local $/;
                my $js = <$f>;
                $js =~ s/^[^{]*//s;
                $js =~ s/;\s*module\.exports.*$//s;
                my $data = JSON::PP->new->decode($js);
                for my $c (keys %{$data->{chapters}}) {
                    for my $n (keys %{$data->{chapters}{$c}}) {
                        my $t = $data->{chapters}{$c}{$n};
                        $t =~ s/<(span|sup)[^>]*>[^<]*<\/(span|sup)>//g;
                        $t =~ s/<[^>]*>//g;
                        $t =~ s/[\s\x{3000}]//g;
                        $v{$edition}{sprintf "%03d%03d", $c, $n} = $t;
                    }
                }
            }
            for my $k (sort keys %{$v{cuv}}) {
                next unless exists $v{cuvs}{$k};
                push @trad, $v{cuv}{$k};
                push @simp, $v{cuvs}{$k};
            }
        }
        for (["cuv_traditional.txt", \@trad], ["cuv_simplified.txt", \@simp]) {
            open(my $f, ">:encoding(UTF-8)", "$out/$_->[0].part") or die $!;
            print $f "$_\n" for @{$_->[1]};
            close $f;
            rename "$out/$_->[0].part", "$out/$_->[0]" or die $!;
        }' "$tmp" "$out"
    rm -rf "$tmp"
fi
