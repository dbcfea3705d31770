// hello.kt: greets each name given on the command line.
// Words such as fun, val and null stay grey inside this comment.
package org.example.hello

import kotlin.system.exitProcess

/* A block comment: "quotes" and 'c' here are only text. */
const val MAX_NAMES = 16

enum class Mood { CALM, LOUD }

data class Guest(val name: String, val mood: Mood = Mood.CALM)

val usage = """
    usage: hello NAME...
      A raw string: "if", \n and // stay as they stand.
""".trimIndent()

@JvmInline
value class Greeting(private val text: String) {
    fun shout(): String = text.uppercase() + '!'
}

fun main(args: Array<String>) {
    if (args.isEmpty()) {
        System.err.println(usage)
        exitProcess(2)
    }
    val quote = '"' // the character '"' opens no string
    val guests = args.take(MAX_NAMES).map { Guest(it, if (it.endsWith("!")) Mood.LOUD else Mood.CALM) }
    guests.forEach { guest ->
        if (guest.name.isBlank()) return@forEach
        val line = "Hello, ${guest.name}$quote (see https://example.org)"
        println(if (guest.mood == Mood.LOUD) Greeting(line).shout() else line)
    }
    for (i in 1..3) print(i)
    val total: Long = 0x1FL + 1_000 + 2.5e-3.toLong()
    val nothing: String? = null
    println(nothing ?: total)
}
