module Main exposing (Model, Msg(..), main)

{-| A counter, and the corners of Elm's syntax.

    -- code in a doc comment is part of the comment
-}

import Browser
import Html exposing (Html, button, div, text)
import Html.Events exposing (onClick)


-- MODEL


type alias Model =
    { count : Int
    , label : String
    }


type Msg
    = Increment
    | Decrement


init : Model
init =
    { count = 0, label = "clicks -- not a comment" }


{- A block comment
   {- nests -} but the rules end one at its first close. -}
update : Msg -> Model -> Model
update msg model =
    case msg of
        Increment ->
            { model | count = model.count + 1 }

        Decrement ->
            if model.count > 0 then
                { model | count = model.count - 1 }

            else
                model


view : Model -> Html Msg
view model =
    let
        sep =
            '-'

        ratio =
            toFloat model.count / 2.5
    in
    div []
        [ button [ onClick Decrement ] [ text "-" ]
        , text (String.fromInt model.count ++ String.fromChar sep ++ model.label)
        , button [ onClick Increment ] [ text "+" ]
        , text """multi-line "text" """
        , text (String.fromFloat ratio ++ String.fromInt 0x1F)
        ]


main : Program () Model Msg
main =
    Browser.sandbox { init = init, update = update, view = view }
