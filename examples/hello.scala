/*
 * A greeting, and the corners of Scala's syntax.
 */
package example

import scala.concurrent.{ExecutionContext, Future}
import scala.util.{Failure, Success, Try}

/** A shape; Scaladoc is a block comment. */
sealed trait Shape extends Product with Serializable
final case class Circle(r: Double) extends Shape
final case class Rect(w: Double, h: Double) extends Shape

object Hello {
  // Strings, interpolators and raw text.
  val plain = "Hello, \"world\" from https://example.com"
  def greet(name: String): String = s"Hello, $name! (${name.length} chars)"
  val ratio = f"${0.75}%.2f"
  val path = raw"C:\temp\new"
  val banner =
    """|Multi-line text
       |  "quoted" and /* not a comment */
       |""".stripMargin

  val c = 'x'
  val nl = '\n'
  val sym = 'legacy  // a Scala 2 symbol
  val nums = List(42, 0x1F, 10L, 1.5e3, 2.5f, 1_000_000)

  def area(s: Shape): Double = s match {
    case Circle(r)  => math.Pi * r * r
    case Rect(w, h) => w * h
  }

  @deprecated("use area", since = "1.1")
  def size(s: Shape): Double = area(s)

  implicit val ec: ExecutionContext = ExecutionContext.global

  def main(args: Array[String]): Unit = {
    val shapes = List(Circle(1.0), Rect(2, 3))
    for (s <- shapes if area(s) > 1) println(greet(s.toString))
    lazy val none: Option[Int] = None
    val ok = true && !false || null == null
    Future(area(shapes.head)).onComplete {
      case Success(v) => println(v)
      case Failure(e) => throw new IllegalStateException("failed", e)
    }
    /* A block comment /* nested */ ends at its first close here. */
  }
}

// Scala 3: braces are optional.
enum Color(val rgb: Int):
  case Red extends Color(0xFF0000)

extension (s: Shape)
  def describe: String = s"shape of area ${Hello.area(s)}"
