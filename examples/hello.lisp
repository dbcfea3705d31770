;;;; hello.lisp --- a greeting, and the corners of Common Lisp

(defpackage #:hello
  (:use #:cl)
  (:export #:greet #:make-counter))

(in-package #:hello)

#| Block comments span lines;
   #| they nest |# but the rules end one at its first close. |#

(defparameter *opener* "#|")  ; a string that holds the opener of a block comment
(defparameter *name* "world"
  "Who to greet; a docstring may hold (parens); semicolons.")

(defstruct (counter (:constructor make-counter (&optional (count 0))))
  (count 0 :type fixnum))

(defun greet (&key (who *name*) (stream *standard-output*))
  "Greet WHO on STREAM."
  (declare (type string who))
  (format stream "Hello, ~A!~%" who))

(defmacro with-counter ((var &rest args) &body body)
  `(let ((,var (make-counter ,@args)))
     ,@body))

(defgeneric area (shape))
(defmethod area ((r real)) (* pi r r))

(defun classify (c)
  (case c
    (#\a 'letter-a)
    ((#\Space #\Tab) :blank)
    (#\( 'open-paren)
    (t nil)))

(defun numbers ()
  (list 42 -7 1.5 1/3 #x1F #b101 #o17 (1+ 9)))   ; a comment after code

(with-counter (c 5)
  (loop for i from 1 to 3
        do (incf (counter-count c) i)
        finally (return (values (counter-count c) 'done))))

(handler-case (error "boom: ~A" "quoted \"text\"")
  (simple-error (e) (format t "caught: ~A~%" e)))
