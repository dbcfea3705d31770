# language: en
@greeting @smoke
Feature: Greeting visitors
  As a host
  I want the greeter to say hello
  So that visitors feel welcome

  Background:
    Given the hall is open
    And the greeter is "ready"

  @fast
  Scenario: A visitor arrives
    Given a visitor named "Ann"
    When she enters the hall at 08:00
    Then the greeter says "Hello, Ann!"
    But it does not say "Goodbye"
    * the lights turn on

  Scenario Outline: Greeting in several languages
    Given a visitor who speaks <language>
    When she enters
    Then the greeter says "<greeting>"

    Examples:
      | language | greeting |
      | English  | Hello    |
      | Swedish  | Hej      |
      | French   | Bonjour  |

  Rule: Closed halls greet nobody
    Example: Night time
      Given the hall is closed
      When a visitor knocks 3 times
      Then nothing happens
      And the log says:
        """
        Closed: come back at 08:00
        """
      And the visitors are:
        | name | count |
        | Ann  | 1     |
      And the patterns are:
        | pattern | meaning |
        | a\|b    | a or b  |
      And the reply is:
        ```
        Given this is text, not a step # nor a comment
        ```
