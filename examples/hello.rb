# hello.rb: greets each name given on the command line.
# Words such as def, end and nil stay grey inside this comment; so does "quoting".
require 'optparse'

=begin
An embedded document: class, if and "quotes" are only text here.
=end

module Greeting
  MAX_NAMES = 16
  PATTERN = /\A[A-Z][a-z']*\z/ # the ' in this pattern opens no string

  class Hall
    attr_reader :guests

    def initialize(greeting = "Hello")
      @greeting = greeting
      @guests = []
    end

    def admit(name, loud: false)
      return nil unless name.match?(PATTERN)
      @guests << { name: name, loud: loud, visits: 0x1F + 1_000 }
      self
    end

    def to_s = "#{@greeting}, #{@guests.map { |g| g[:name] }.join(', ')}!"
  end
end

usage = <<~EOS
  usage: ruby hello.rb NAME...
    A heredoc: if, "quotes" and # stay as they stand.
EOS

abort(usage) if ARGV.empty?
hall = Greeting::Hall.new
ARGV.first(Greeting::MAX_NAMES).each { |name| hall.admit(name, loud: $VERBOSE) }
puts hall, %w[calm loud].sample, 2.5e-3 / 2
__END__
Data after __END__ is text: def and "quotes" are grey here.
