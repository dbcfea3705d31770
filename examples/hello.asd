;;;; hello.asd --- an ASDF system definition is Common Lisp

(defsystem "hello"
  :description "A greeting; the system's files and their order."
  :version "0.1.0"
  :author "Example <example@example.com>"
  :license "MIT"
  :depends-on ("alexandria" (:version "cl-ppcre" "2.1"))
  :components ((:module "src"
                :serial t
                :components ((:file "package")
                             (:file "hello"))))
  :in-order-to ((test-op (test-op "hello/tests"))))

(defsystem "hello/tests"
  :depends-on ("hello" "fiveam")
  :components ((:file "tests"))
  :perform (test-op (o c) (symbol-call :fiveam '#:run! :hello)))
