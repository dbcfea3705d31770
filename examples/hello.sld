;;; hello.sld -- an R7RS library definition is Scheme

(define-library (example hello)
  (export greet count-greetings)
  (import (scheme base)
          (scheme write)
          (only (srfi 1) fold))
  (begin
    (define greetings 0)

    (define (greet who)
      (set! greetings (+ greetings 1))
      (display (string-append "Hello, " who "!"))
      (newline))

    (define (count-greetings) greetings)))
