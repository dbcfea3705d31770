--  hello.adb: greets each name given on the command line.
--  Words such as begin, end and null stay grey inside this comment,
--  and so do "quotes" and the tick in don't.
with Ada.Text_IO;       use Ada.Text_IO;
with Ada.Command_Line;  use Ada.Command_Line;
with Ada.Strings.Fixed;

procedure Hello is
   pragma Assertion_Policy (Check);

   Max_Names : constant := 16;
   Mask      : constant := 16#FF#;
   Bits      : constant := 2#1010_1010#;
   Ratio     : constant Float := 2.5E-3;

   type Mood is (Calm, Loud);
   subtype Name_Count is Natural range 0 .. Max_Names;

   type Guest (Length : Positive) is record
      Name  : String (1 .. Length);
      Feels : Mood := Calm;
   end record;

   Quote : constant Character := '"';   --  the quote opens no string
   Tick  : constant Character := ''';
   Dash  : constant String := "-- is no comment here";

   procedure Greet (G : in Guest; Shout : Boolean := False) is
      Text : constant String := "Hello, " & G.Name & "!";
   begin
      if Shout and then G.Feels = Loud then
         Put_Line (Ada.Strings.Fixed.Translate (Text, null));
      else
         Put_Line (Text);  -- an "after code" comment
      end if;
   end Greet;

   function Clamped (Limit : Natural) return Name_Count is
     (Name_Count'Min (Argument_Count, Limit));

   procedure Swap (A, B : in out Integer) with Inline is
      T : constant Integer := A;
   begin
      A := B;
      B := T;
   end Swap;
begin
   if Argument_Count = 0 then
      Put_Line (Standard_Error, "usage: hello NAME...");
      Set_Exit_Status (2);
      return;
   end if;
   for I in 1 .. Clamped (Max_Names) loop
      declare
         N : constant String := Argument (I);
      begin
         Greet (Guest'(Length => N'Length, Name => N, Feels => Calm),
                Shout => N (N'Last) = '!' or else I mod 2 = 0);
      end;
   end loop;
exception
   when Constraint_Error =>
      Put_Line ("too many names" & Integer'Image (Argument_Count));
end Hello;
