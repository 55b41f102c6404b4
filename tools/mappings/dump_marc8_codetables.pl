#!/usr/bin/perl
# Dumps the Library of Congress MARC-8 code tables as the Debian package
# libmarc-charset-perl ships them (a GDBM file compiled from LC's
# codetables.xml) to tab-separated lines on standard output:
#   M <charset> <marc bytes> <ucs> <combining>   MARC-8 to Unicode
#   U <ucs> <charset> <marc bytes> <combining>   Unicode to MARC-8
# Hexadecimal throughout; <charset> is the escape's final byte (42 = "B").
# Usage: dump_marc8_codetables.pl [path to Table]
use strict;
use warnings;
use GDBM_File;
use Storable qw(thaw);

my $table = shift // '/usr/lib/libmarc-charset-perl/Table';
tie my %db, 'GDBM_File', $table, GDBM_READER, 0644 or die "cannot open $table: $!\n";
my @lines;
while (my ($key, $value) = each %db) {
    my $code = thaw($value);
    my $comb = $code->{is_combining} ? 1 : 0;
    if ($key =~ /:/) {
        push @lines, join("\t", 'M', $code->{charset}, $code->{marc}, $code->{ucs}, $comb);
    } else {
        push @lines, join("\t", 'U', $code->{ucs}, $code->{charset}, $code->{marc}, $comb);
    }
}
print "$_\n" for sort @lines;
