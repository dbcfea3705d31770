# hello.ps1: deploys a site's pages, as a PowerShell script is written.
<#
.SYNOPSIS
    Deploys the site. Don't run it twice.
.PARAMETER Path
    Where the site's files are.
#>
[CmdletBinding(SupportsShouldProcess = $true)]
param(
    [Parameter(Mandatory = $true, Position = 0)]
    [ValidateNotNullOrEmpty()]
    [string]$Path,
    [int]$Retries = 3,
    [switch]$Force
)

$ErrorActionPreference = 'Stop'
$log = Join-Path $env:TEMP "deploy-$(Get-Date -Format yyyyMMdd).log"  # the log's name
$items = Get-ChildItem -Path $Path -Recurse -Filter *.html | Where-Object { $_.Length -gt 1kb }

function Write-Log {
    param([string]$Message)
    "$([DateTime]::Now.ToString('s')) $Message" | Out-File -FilePath $log -Append
}

foreach ($item in $items) {
    if ($item.Name -like '*draft*' -and -not $Force) {
        Write-Log "skipping $($item.FullName)"
        continue
    } elseif ($item.Length -eq 0) { break }
    try {
        Copy-Item $item.FullName -Destination "\\server\share\" -ErrorAction Stop
    } catch [System.IO.IOException] {
        Write-Warning "copy failed: $_"
    } finally {
        $count++
    }
}

$body = @"
Deployed $count files to "$Path".
# not a comment
"@
$raw = @'
No $expansion here, it's literal.
'@
$hash = @{ Name = 'site'; Size = 0x1F; Ratio = 2.5 }
Invoke-RestMethod @hash -Uri "https://example.org/api?x=1#top"
exit 0
