/* hello.ino: blinks the built-in LED and greets over the serial port.
   A sketch is C++ with two entry points, setup() and loop(). */
#include <Arduino.h>

const unsigned long kBlinkMs = 500UL;
const char kGreeting[] = "hello from the board";
bool ledOn = false;

void setup() {
  pinMode(LED_BUILTIN, OUTPUT);
  Serial.begin(115200);
  while (!Serial) {
    ;  // wait for the port to open
  }
  Serial.println(kGreeting);
}

void loop() {
  static unsigned long last = 0;
  unsigned long now = millis();
  if (now - last >= kBlinkMs) {
    last = now;
    ledOn = !ledOn;
    digitalWrite(LED_BUILTIN, ledOn ? HIGH : LOW);
    Serial.print('.');
  }
  int level = analogRead(A0);  // 0..1023
  if (level > 0x3FF / 2) {
    Serial.print(F("bright: "));
    Serial.println(level, DEC);
  }
}
