# hello.nix: builds the greeter.
{ pkgs ? import <nixpkgs> { }
, lib ? pkgs.lib
, withTests ? true
}:

let
  version = "2.1.0";
  /* The source tree, pinned
     to a release tag. */
  src = pkgs.fetchFromGitHub {
    owner = "example";
    repo = "hello";
    rev = "v${version}";
    hash = "sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  };
  colours = { accent = "#ffcc00"; count = 16; ratio = 0.75; }; # a # in a string is text
  defaults = { loud = false; name = null; } // { loud = true; };
in
pkgs.stdenv.mkDerivation rec {
  pname = "hello";
  inherit version src;

  nativeBuildInputs = with pkgs; [ cmake pkg-config ];
  buildInputs = [ pkgs.re2 pkgs.libyaml ] ++ lib.optional withTests pkgs.gtest;

  cmakeFlags = [ "-DTINCT_TESTS=${if withTests then "ON" else "OFF"}" ];
  doCheck = withTests;

  # An indented string holds a script, its # comments and "quotes" included;
  # ''$ and ''' keep a $ and two quotes as text.
  postInstall = ''
    # copy the rule library
    mkdir -p $out/share/${pname}
    cp -r ${./examples/config} $out/share/${pname}/
    echo "installed ''${pname}, say '''hello''' to $out"
  '';

  passthru.tests = import ./tests.nix { inherit lib; };

  meta = {
    description = "Greets the world, in colour";
    homepage = "https://example.org/hello";
    license = lib.licenses.mit;
    broken = pkgs.stdenv.isDarwin && !withTests;
    priority = builtins.length (map toString [ 1 2 3 ]);
  };
}
