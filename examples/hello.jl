"""
    Hello

A greeting, and the corners of Julia's syntax.
"""
module Hello

using LinearAlgebra
import Base: show

export greet, Shape, Circle

#= Block comments span lines;
   #= they nest =# but the rules end one at its first close. =#

abstract type Shape end

struct Circle{T<:Real} <: Shape
    r::T
end

mutable struct Counter
    n::Int
end

greet(who::AbstractString = "world") = "Hello, $who! # not a comment"

area(c::Circle) = pi * c.r^2

function show(io::IO, c::Circle)
    print(io, "Circle(r=$(c.r), area=$(round(area(c), digits = 2)))")
end

function tally(xs::Vector{Float64}; scale = 1.0)
    total = 0.0
    @inbounds for x in xs
        total += x * scale
    end
    return total
end

const SYMBOLS = (:circle, :square)
const CHARS = ('a', '\n', '#', '"')
numbers = [42, 0x1F, 0b101, 1.5e3, 2.5f0, 1_000_000, 2im]

end # module

using .Hello
A = [1 2; 3 4]
B = A' * A              # a transpose, not a character
println(greet("Julia"), " ", B[1:2, :])
cmd = `echo $(homedir())`
re = r"^\d+$"
s = raw"C:\temp\new"
ok = isnothing(nothing) && !ismissing(missing) || false
try
    error("boom")
catch err
    @warn "caught" exception = err
finally
    println(stderr, "done")
end
