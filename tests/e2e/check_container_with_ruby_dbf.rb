# Prints the column names ruby-dbf gives a table of a Visual FoxPro database container, comma-separated:
# ruby check_container_with_ruby_dbf.rb CONTAINER.dbc TABLE
require 'dbf'
database = DBF::Database::Foxpro.new(ARGV[0])
puts database.table(ARGV[1]).columns.map(&:name).join(',')
