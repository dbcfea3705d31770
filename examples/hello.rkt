#lang racket/base
;; A greeting, and the corners of Racket.
(require racket/string
         racket/match
         (only-in racket/list first rest empty?))

(provide greet (struct-out counter))

#| Block comments span lines;
   #| they nest |# but the rules end one at its first close. |#

(struct counter (name [value #:mutable]) #:transparent)

(define (greet [who "world"] #:punct [punct "!"])
  (string-append "Hello, " who punct "; not a comment"))

(define/contract (bump! c [by 1])
  (->* (counter?) (exact-integer?) exact-integer?)
  (set-counter-value! c (+ (counter-value c) by))
  (counter-value c))

(define (parse line)
  (match (string-split line)
    [(list "bump" n) (values 'bump (string->number n))]
    [_ (values 'unknown line)]))

(define c (counter "hits" 0))
(for ([i (in-range 3)])
  (bump! c i))

(define rx #rx"^[a-z]+$")
(define px #px"\\d+")
(define ch #\a)
(define nums '(42 -7 2.5 1/2 #x1F))   ; a comment after code
(define ok? (and #t (not #f)))
(let loop ([xs nums] [acc 0])
  (cond [(empty? xs) acc]
        [else (loop (rest xs) (+ acc (first xs)))]))

(module+ test
  (require rackunit)
  (check-equal? (greet "you") "Hello, you!; not a comment"))
