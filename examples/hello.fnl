;; A greeting, and the corners of Fennel.
(local fennel (require :fennel))
(local speed 120)

(var player {:x 100 :y 100 :name "player one; not a comment"})

(fn greet [?who]
  "Greets ?WHO, or the world."
  (print (.. "Hello, " (or ?who "world") "!")))

(fn clamp [x lo hi]
  (math.max lo (math.min hi x)))

(fn update [dt]
  (let [dx (if (> player.x 700) -1 1)]
    (set player.x (clamp (+ player.x (* dx speed dt)) 0 800))
    (when (= player.x 800)
      (print :edge))))

(macro unless [cond ...]
  `(if (not ,cond) (do ,...)))

(each [k v (pairs {:a 1 :b 2.5 :c -3 :d 0x1F})]   ; a comment after code
  (print k v))

(local squares (icollect [_ n (ipairs [1 2 3])] (* n n)))

(match (pcall greet nil)
  (true _) (print "ok")
  (false err) (print :error err))

(let [t {:ok true :none nil :no false}]
  (for [i 1 3]
    (greet (tostring i))))
