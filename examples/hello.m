// hello.m: greets each name given on the command line.
// Words such as @interface, nil and YES stay grey inside this comment.
#import <Foundation/Foundation.h>

#define MAX_NAMES 16

NS_ASSUME_NONNULL_BEGIN

/* A block comment: "quotes" and @"this" here are only text. */
@protocol Greeting <NSObject>
@required
- (NSString *)greet:(NSString *)name;
@optional
- (void)shout;
@end

@interface Greeter : NSObject <Greeting>
@property (nonatomic, copy) NSString *prefix;
@property (nonatomic, readonly) NSUInteger count;
@property (nonatomic, weak, nullable) id<Greeting> delegate;
+ (instancetype)greeterWithPrefix:(NSString *)prefix;
@end

NS_ASSUME_NONNULL_END

@implementation Greeter {
    NSUInteger _count;
    BOOL _loud;
}

@synthesize count = _count;

+ (instancetype)greeterWithPrefix:(NSString *)prefix {
    Greeter *g = [[self alloc] init];
    g.prefix = prefix;
    return g;
}

- (NSString *)greet:(NSString *)name {
    _count += 1;
    char c = '"';   // a quote as a character opens no string
    return [NSString stringWithFormat:@"%@, %@! (%lu, %c)", self.prefix, name,
                     (unsigned long)_count, c];
}

@end

int main(int argc, const char *argv[]) {
    @autoreleasepool {
        if (argc < 2) {
            fprintf(stderr, "usage: hello NAME...\n");
            return 2;
        }
        Greeter *greeter = [Greeter greeterWithPrefix:@"Hello"];
        NSArray<NSNumber *> *sizes = @[ @1, @2.5, @(argc) ];
        NSDictionary *flags = @{ @"loud" : @YES, @"quiet" : @NO };
        SEL action = @selector(greet:);
        for (int i = 1; i < argc && i <= MAX_NAMES; i++) {
            NSString *name = [NSString stringWithUTF8String:argv[i]];
            if ([greeter respondsToSelector:action] && greeter.delegate == nil) {
                NSLog(@"%@", [greeter greet:name]);
            }
        }
        @try {
            [flags objectForKey:sizes[0]];
        } @catch (NSException *e) {
            NSLog(@"caught %@", e.reason);
        }
    }
    return 0;
}
