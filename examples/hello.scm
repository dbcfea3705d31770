;;; hello.scm -- a greeting, and the corners of Scheme (R7RS)

(define-library (hello)
  (export greet make-counter)
  (import (scheme base) (scheme write)))

#| Block comments span lines;
   #| they nest |# but the rules end one at its first close. |#

(define (greet who)
  (string-append "Hello, " who "!; not a comment"))

(define-syntax swap!
  (syntax-rules ()
    ((_ a b) (let ((tmp a)) (set! a b) (set! b tmp)))))

(define (make-counter)
  (let ((n 0))
    (lambda () (set! n (+ n 1)) n)))

(define (classify x)
  (cond ((not (number? x)) 'not-a-number)
        ((< x 0) 'negative)
        ((= x 0) 'zero)
        (else 'positive)))

(define chars (list #\a #\space #\( #\x41))
(define flags (vector #t #f #true #false))
(define nums '(42 -7 3.5 1/2 #x1F #b101))   ; a comment after code

(let loop ((i 0) (acc '()))
  (if (< i 3)
      (loop (+ i 1) (cons i acc))
      (begin (display (reverse acc)) (newline))))

(define-record-type point
  (make-point x y)
  point?
  (x point-x)
  (y point-y))

#;(display "a datum comment")
(when (> (length nums) 3)
  (display (greet "Scheme")))
