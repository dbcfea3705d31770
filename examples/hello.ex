defmodule Hello do
  @moduledoc """
  A greeting, and the corners of Elixir's syntax.

  # A heading in a heredoc is text, not a comment.
  """
  use GenServer
  require Logger
  alias Hello.{Shape, Store}

  @default_name "world"
  @type name :: String.t()

  @doc "Greets `name`."
  @spec greet(name()) :: String.t()
  def greet(name \\ @default_name) when is_binary(name) do
    "Hello, #{name}! # not a comment"
  end

  # Atoms, keyword lists and maps.
  def options, do: [mode: :fast, retries: 3, "quoted key": true]
  def shape, do: %{kind: :circle, r: 1.5, tags: ~w(round small)a}

  def area(%{kind: :circle, r: r}), do: :math.pi() * r * r
  def area(%{kind: :rect, w: w, h: h}), do: w * h
  def area(_), do: nil

  def classify(n) do
    cond do
      n < 0 -> :negative
      n == 0 -> :zero
      true -> :positive
    end
  end

  def parse(<<"v", version::binary>>), do: {:ok, version}
  def parse(other), do: {:error, other}

  def chars, do: [?a, ?#, ?", ?\n]
  def numbers, do: [42, 1_000_000, 0x1F, 0b1010, 0o17, 1.5e3]
  def charlist, do: 'single #{quoted}'
  def regex, do: ~r/^\d+ # digits$/i

  def run do
    [1, 2, 3]
    |> Enum.map(&(&1 * 2))
    |> Enum.filter(fn x -> rem(x, 4) == 0 end)
    |> case do
      [] -> Logger.warning("nothing")
      xs -> IO.inspect(xs, label: "found")
    end
  rescue
    e in RuntimeError -> {:error, e.message}
  end
end
