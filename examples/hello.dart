// A greeting, and the corners of Dart's syntax.
import 'dart:async';
import 'dart:convert' show jsonEncode;
import 'package:http/http.dart' as http;

/// A shape; doc comments start with three slashes.
abstract class Shape {
  double get area;
}

@immutable
class Circle extends Shape {
  const Circle(this.r);
  final double r;

  @override
  double get area => 3.14159 * r * r;

  @override
  String toString() => 'Circle($r, ${r > 1 ? 'big' : 'small'})';
}

enum Color { red, green, blue }

String greet([String who = 'world']) => "Hello, $who! See https://example.com";

Future<List<String>> fetchNames(http.Client client) async {
  final response = await client.get(Uri.parse('https://example.com/names'));
  if (response.statusCode != 200) {
    throw StateError('GET failed: ${response.statusCode}');
  }
  return (jsonDecode(response.body) as List).cast<String>();
}

Stream<int> countdown(int from) async* {
  for (var i = from; i >= 0; i--) {
    yield i;
  }
}

void main() {
  const banner = '''
Multi-line text, "quoted" and /* not a comment */
''';
  final pattern = r'^\d+$';
  var numbers = [42, 0x1F, 1.5e3, .25, 1_000];
  int? maybe;
  late final String name;
  name = maybe == null ? "nobody's" : 'someone';
  /* A block comment
     over two lines. */
  print(banner + pattern + greet(name) + jsonEncode(numbers));
  switch (Color.red) {
    case Color.red:
      print(true && !false);
    default:
      break;
  }
}
