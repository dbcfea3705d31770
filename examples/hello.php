<?php
// hello.php: greets each name given on the command line.
// Words such as function, return and null stay grey inside this comment.
declare(strict_types=1);

namespace Example\Hello;

/* A block comment: "quotes" and $variables here are only text. */
const MAX_NAMES = 16;

enum Mood: string
{
    case Calm = 'calm';
    case Loud = 'loud';
}

#[\Attribute]
final class Guest
{
    public function __construct(
        public readonly string $name,
        public Mood $mood = Mood::Calm,
    ) {}
}

function greet(Guest $guest, string $mark = '!'): string
{
    $line = "Hello, {$guest->name}$mark (see https://example.org)";
    return $guest->mood === Mood::Loud ? strtoupper($line) : $line;
}

$usage = <<<EOT
usage: php hello.php NAME...
  A heredoc: if, 'quotes' and // stay as they stand.
EOT;

if ($argc < 2) {
    fwrite(STDERR, $usage);
    exit(2);
}
foreach (array_slice($argv, 1, MAX_NAMES) as $i => $name) {
    $mood = str_ends_with($name, "!") ? Mood::Loud : Mood::Calm; # a shell-style comment
    echo greet(new Guest($name, $mood)), PHP_EOL;
    $total = $i + 0x1F + 1_000 + 2.5e-3;
}
$nothing = NULL;
if (isset($total)) {
    unset($total);  // isset and unset look like calls: coloured as built-ins
}
?>
