#!/usr/bin/perl
# hello.pl: greets each name given on the command line.
# Words such as sub, my and return stay grey inside this comment.
use strict;
use warnings;

use constant MAX_NAMES => 16;

my $usage = <<"USAGE";     # a comment after the opener
usage: perl hello.pl [--loud] NAME...
  A heredoc: if, 'quotes' and # stay as they stand.
USAGE

my %seen;
my @guests;
my $loud = 0;

=head2 greet

Greets one name; a quote here doesn't open a string after =cut.

=cut

sub greet {
    my ($name, $mark) = @_;
    my $line = "Hello, $name$mark (see https://example.org/#top)";
    return $loud ? uc $line : $line;
}

die $usage unless @ARGV;
for my $arg (@ARGV) {
    if ($arg eq '--loud') { $loud = 1; next }
    next if $seen{$arg}++;          # each name once
    push @guests, $arg if $arg =~ /^[A-Z][a-z']*$/;  # the ' opens no string
    last if scalar(@guests) >= MAX_NAMES;
}
(my $title = 'the hall') =~ s/^(\w)/\u$1/;
my @checks = (qr/^r/, 'a/b');       # the pattern ends at its own slash
my %s = (path => 'a\/b');
$title =~ s{\s+}{ }g if $s{path} and not $loud;
my $long = qr%^hall
              \s+ (?:of|for)%x;
local $" = ', ';                    # $" opens no string
print "@guests\n" if $title =~ / ^the \s
                                  hall /x;
my @moods = qw(calm loud);
printf STDOUT "%s: %d guests, last index %d\n", $title, scalar @guests, $#guests;
print greet($_, '!'), "\n" for @guests;
my $total = 0x1F + 1_000 + 2.5e-3;
exit 0;

__END__

=head1 NAME

hello.pl - after __END__, "my" and sub are text; it doesn't open a string.

=cut
