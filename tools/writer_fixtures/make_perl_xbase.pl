# Tables written by Perl's XBase (Debian's libdbd-xbase-perl): dBASE III with a .dbt memo, and FoxPro with .fpt.
use XBase;
my $out = shift;
for my $spec (["pl_db3", undef], ["pl_db3memo", "dbt"], ["pl_fox", "fpt"], ["pl_db4memo", "dbt"]) {
  my ($name, $memo) = @$spec;
  my @names = ("NAME", "QTY", "BORN", "OK"); my @types = ("C", "N", "D", "L");
  my @lengths = (12, 5, 8, 1); my @decimals = (0, 0, 0, 0);
  if ($memo) { push @names, "NOTES"; push @types, "M"; push @lengths, 10; push @decimals, 0; }
  my %opts = (name => "$out/$name", field_names => \@names, field_types => \@types,
              field_lengths => \@lengths, field_decimals => \@decimals);
  $opts{memofile} = "$out/$name.$memo" if $memo;
  $opts{version} = 4 if $name eq "pl_db4memo";
  my $t = XBase->create(%opts) or die XBase->errstr;
  $t->set_record(0, "Jones", 42, "19900315", "T", $memo ? ("first memo") : ());
  $t->set_record(1, "O'Brien, a", -7, "", "F", $memo ? ("") : ());
  $t->set_record(2, "Zoe", 0, "20240229", "?", $memo ? ("a longer memo text " x 20) : ());
  $t->delete_record(1);
  $t->close;
}
# A name of 11 characters, which XBase stores without a NUL.
my $long = XBase->create(name => "$out/pl_longname", field_names => ["CUSTOMER_ID", "NAME"], field_types => ["N", "C"],
                         field_lengths => [6, 12], field_decimals => [0, 0]) or die XBase->errstr;
$long->set_record(0, 1001, "Jones");
$long->set_record(1, 1002, "Zoe");
$long->close;
