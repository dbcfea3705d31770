// An F# script: directives, then code run by dotnet fsi.
#r "nuget: FSharp.Data, 6.3.0"
#load "helpers.fsx"
#nowarn "40"

open FSharp.Data

let url = "https://example.com/data.csv"
let rows = CsvFile.Load(url).Rows |> Seq.truncate 5
for row in rows do
    printfn "%s" (row.GetColumn "name")
