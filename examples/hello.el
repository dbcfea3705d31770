;;; hello.el --- a greeting, and the corners of Emacs Lisp  -*- lexical-binding: t; -*-

;; Author: Example <example@example.com>
;; Keywords: lisp, examples

;;; Commentary:

;; Comments start with a semicolon; "quotes" in them open nothing.

;;; Code:

(require 'cl-lib)

(defgroup hello nil
  "Greetings."
  :group 'convenience
  :prefix "hello-")

(defcustom hello-name "world"
  "Who to greet; a docstring may hold (parens); semicolons."
  :type 'string)

(defvar hello-count 0 "How many greetings so far.")

(defun hello-greet (&optional who)
  "Greet WHO, or `hello-name' when WHO is nil."
  (interactive "sName: ")
  (let ((name (or who hello-name)))
    (setq hello-count (1+ hello-count))
    (message "Hello, %s! (%d)" name hello-count)))

(defmacro hello-with-count (&rest body)
  `(let ((hello-count 0)) ,@body))

(defun hello-classify (c)
  (cond ((eq c ?a) 'letter-a)
        ((memq c '(?\; ?\" ?\()) 'punctuation)
        ((= c ?\C-x) 'control)
        (t nil)))

(defun hello-numbers ()
  (list 42 -7 1.5 #x1F #b101 (1- 10)))    ; a comment after code

(when (and (boundp 'hello-count) (> hello-count 0))
  (dolist (x '(1 2 3))
    (condition-case err
        (hello-greet (number-to-string x))
      (error (message "failed: %S" err)))))

(provide 'hello)
;;; hello.el ends here
