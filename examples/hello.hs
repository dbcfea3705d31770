{-# LANGUAGE OverloadedStrings #-}
-- | A greeting, and the corners of Haskell's syntax.
module Main (main, greet) where

import qualified Data.Map.Strict as Map
import           Data.List (foldl')
import           Prelude hiding (lookup)

{- Block comments may span lines;
   {- they nest -} but the rules end one at its first close. -}
data Shape
  = Circle {-# UNPACK #-} !Double
  | Rect Double Double
  deriving (Show, Eq)

class Named a where
  name :: a -> String

instance Named Shape where
  name (Circle _) = "circle"
  name Rect{}     = "rect -- not a comment"

greet :: String -> String
greet who = "Hello, " ++ who ++ "!\n"

area :: Shape -> Double
area = \case
  Circle r -> pi * r ^ (2 :: Int)
  Rect w h -> w * h

-- Primes are part of names, not quotes: foldl' x' y''.
total :: [Double] -> Double
total xs = foldl' (+) 0 xs'
  where xs' = filter (> 0.5e-3) xs

escape :: Char -> String
escape '"'  = "\\\""
escape '\'' = "\\'"
escape c | c < ' ' = "\\x" ++ show (fromEnum c)
         | otherwise = [c]

main :: IO ()
main = do
  let shapes = [Circle 1.5, Rect 2 3]
      counts = Map.fromList (zip (map name shapes) [0x1F, 0o17, 0b101, 1_000 :: Int])
  mapM_ (putStrLn . greet . name) shapes
  print (total (map area shapes), counts)   -- a comment after code
  case shapes of
    (_:_) -> putStrLn "some"
    [] -> pure ()
