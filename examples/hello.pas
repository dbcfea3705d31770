{ hello.pas: greets each name given on the command line.
  Words such as begin, end and nil stay grey inside this comment,
  and so does the apostrophe in don't. }
program Hello;

{$mode objfpc}{$H+}
(*$R+*) // a directive in the other brackets

uses
  SysUtils, Classes;

const
  MaxNames = 16;
  Mask = $FF; Bits = %1010; Perms = &755;
  Ratio = 1.5e3;
  Crlf = #13#10;
  Greeting = 'Hello, ' + 'it''s me';
  Braces = '{ not a comment } (* nor this *) // nor this';

type
  TMood = (mCalm, mLoud);
  TGuest = record
    Name: string;
    Mood: TMood;
  end;

  TGreeter = class(TObject)
  strict private
    FCount: Integer;
  public
    constructor Create;
    function Greet(const AName: string): string; virtual; overload;
    property Count: Integer index 0 read FCount;
  end;

function puts(s: PChar): LongInt; cdecl; external 'c' name 'puts';

constructor TGreeter.Create;
begin
  inherited Create;
  FCount := 0;
end;

function TGreeter.Greet(const AName: string): string;
begin
  Inc(FCount);   { a comment after code }
  Result := Greeting + AName + '!' + Crlf;
end;

var
  G: TGreeter;
  I: Integer;
begin
  if ParamCount = 0 then
  begin
    WriteLn(StdErr, 'usage: hello NAME...');
    Halt(2);
  end;
  G := TGreeter.Create;
  try
    for I := 1 to ParamCount do
      if I <= MaxNames then
        Write(G.Greet(ParamStr(I)));
  finally
    FreeAndNil(G);
  end;
  (* A comment in the older brackets:
     { braces } inside it are text. *)
  if G = nil then Exit;
end.
