# Prints each tag of a CDX or MDX file as Perl's XBase::Index reads it, one line a tag in its order:
# name|key expression|FOR expression|key length|unique|order. An MDX gives names and key lengths only.
use strict;
use warnings;
use XBase::Index;
my $file = shift;
my $top = XBase::Index->new($file, type => 'char') or die XBase::Index->errstr;
my @tags = $file =~ /\.cdx$/i ? @{$top->{'tags'} || []} : map { $_ } sort { $top->{'tags'}{$a}{'header_page'} <=> $top->{'tags'}{$b}{'header_page'} } keys %{$top->{'tags'}};
for my $name (@tags) {
  if ($file =~ /\.cdx$/i) {
    my $tag = XBase::Index->new($file, tag => $name, type => 'char') or die XBase::Index->errstr;
    printf "%s|%s|%s|%d|%s|%s\n", $name, $tag->{'key_string'}, $tag->{'for_string'}, $tag->{'key_length'},
      ($tag->{'index_options'} & 1) ? 'unique' : '', $tag->{'sort_order'} ? 'descending' : 'ascending';
  } else {
    my $tag = $top->{'tags'}{$name};
    # XBase keeps the name's 11 bytes; a name ends at its NUL (what follows it is another field's).
    (my $shown = $name) =~ s/\0.*//s;
    printf "%s|||%d||\n", $shown, $tag->{'key_length'};
  }
}
