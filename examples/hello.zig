//! hello.zig: greets each name given on the command line.
// Words such as fn, const and null stay grey inside this comment.
const std = @import("std");
const builtin = @import("builtin");

/// The most names greeted in one run.
pub const max_names: usize = 16;
const mask: u8 = 0xFF;
const bits = 0b1010_1010;
const perms = 0o755;
const ratio: f64 = 2.5e-3;
const tick: u21 = '\'';
const quote = '"'; // a quote as a character opens no string
const url = "https://example.org/a//b"; // a // in a string is text

const usage =
    \\usage: hello NAME...
    \\  A multi-line string: "quotes" and // stay as they stand.
;

const Mood = enum { calm, loud };

const Guest = struct {
    name: []const u8,
    mood: Mood = .calm,

    fn shout(self: Guest, writer: anytype) !void {
        try writer.print("{s}!\n", .{self.name});
    }
};

pub fn main() !void {
    var gpa = std.heap.GeneralPurposeAllocator(.{}){};
    defer _ = gpa.deinit();
    const allocator = gpa.allocator();

    const args = try std.process.argsAlloc(allocator);
    defer std.process.argsFree(allocator, args);

    const stdout = std.io.getStdOut().writer();
    if (args.len < 2) {
        std.debug.print("{s}\n", .{usage});
        std.process.exit(2);
    }
    for (args[1..], 0..) |arg, i| {
        if (i >= max_names) break;
        const g = Guest{ .name = arg, .mood = if (i % 2 == 0) .loud else .calm };
        switch (g.mood) {
            .loud => try g.shout(stdout),
            .calm => try stdout.print("Hello, {s}\t({d})\n", .{ g.name, i }),
        }
    }
    const maybe: ?u32 = null;
    const n = maybe orelse @as(u32, @intCast(args.len));
    var buf: [64]u8 = undefined;
    _ = std.fmt.bufPrint(&buf, "{d}", .{n}) catch unreachable;
}

test "mask keeps the low byte" {
    try std.testing.expectEqual(@as(u8, 0xFF), mask & 0x1FF);
}
