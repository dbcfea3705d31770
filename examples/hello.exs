# A Mix project file and a test script are Elixir scripts.
defmodule Hello.MixProject do
  use Mix.Project

  def project do
    [app: :hello, version: "0.1.0", elixir: "~> 1.15", deps: deps()]
  end

  defp deps do
    [{:jason, "~> 1.4"}, {:credo, "~> 1.7", only: [:dev, :test], runtime: false}]
  end
end

ExUnit.start()

defmodule HelloTest do
  use ExUnit.Case, async: true

  test "greets" do
    assert Hello.greet("you") =~ "you"
  end
end
