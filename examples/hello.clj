(ns hello.core
  "A greeting, and the corners of Clojure."
  (:require [clojure.string :as str]
            [clojure.set :refer [union]])
  (:import (java.time Instant)))

;; Comments start with a semicolon; "quotes" in them open nothing.
(def ^:private default-name "world")

(defrecord Circle [r])

(defprotocol Shape
  (area [this] "The shape's area."))

(extend-type Circle
  Shape
  (area [{:keys [r]}] (* Math/PI r r)))

(defn greet
  "Greets someone; a docstring may hold (parens); semicolons."
  ([] (greet default-name))
  ([who] (str "Hello, " who "!")))

(defn- classify [n]
  (cond
    (neg? n) :negative
    (zero? n) :zero
    :else ::positive))

(defmacro with-timing [& body]
  `(let [start# (System/nanoTime)
         result# (do ~@body)]
     (println "took" (- (System/nanoTime) start#) "ns")
     result#))

(def inventory (atom {"A-1" {:qty 3} "B-2" {:qty 12}}))

(doseq [[sku {:keys [qty]}] @inventory
        :when (< qty 5)]
  (printf "%s: %d left%n" sku qty))   ; a comment after code

(def pattern #"^[A-Z]-\d+$")
(def chars [\a \space \newline \u0041 \;])
(def nums [42 -7 3.5 22/7 0x1F 2r1010 nil true false 'sym])
(try
  (throw (ex-info "boom" {:code 42}))
  (catch Exception e (println (.getMessage e)))
  (finally (println "done")))
