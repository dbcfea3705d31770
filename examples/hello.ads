--  hello.ads: the declaration of a small greeting package.
--  It declares what a body (hello.adb) carries out.
with Ada.Finalization;

generic
   type Element_Type is private;
   with function Image (E : Element_Type) return String is <>;
package Greetings is
   pragma Preelaborate;

   Default_Width : constant := 72;

   type Greeter is tagged limited private;
   type Greeter_Access is access all Greeter'Class;

   subtype Width is Positive range 1 .. 1_000;

   procedure Greet (Self : in out Greeter; Who : Element_Type)
     with Pre => Self.Enabled;

   function Enabled (Self : Greeter) return Boolean;

   overriding function "=" (L, R : Greeter) return Boolean is abstract;

   Empty_Name : exception;

private
   type Greeter is new Ada.Finalization.Limited_Controlled with record
      Count   : Natural := 0;
      Width   : Positive := Default_Width;
      Enabled : Boolean := True;
      Marker  : Character := '*';
   end record;

   overriding procedure Finalize (Self : in out Greeter);
end Greetings;
