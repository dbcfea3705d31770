# hello.psd1: a module manifest, a PowerShell hash table.
@{
    RootModule        = 'Hello.psm1'
    ModuleVersion     = '1.2.0'
    GUID              = 'd0a9150d-b6a4-4b17-a325-e3a24fed0aa9'
    Author            = 'The Hello authors'
    Description       = "Greets people; it's small."
    PowerShellVersion = '5.1'
    FunctionsToExport = @('Get-Greeting', 'Write-Greeting')
    CmdletsToExport   = @()
    VariablesToExport = '*'
    PrivateData       = @{
        PSData = @{
            Tags       = @('greeting', 'demo')
            ProjectUri = 'https://example.org/hello'
            Prerelease = $false  # a released version
        }
    }
}
