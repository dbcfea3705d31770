// hello.mm: Objective-C++, a C++ vector of names greeted by an
// Objective-C object. Words such as template and @end stay grey here.
#import <Foundation/Foundation.h>
#include <string>
#include <vector>

template <typename T>
static std::vector<T> firstN(const std::vector<T>& v, std::size_t n) {
    return std::vector<T>(v.begin(), v.begin() + std::min(n, v.size()));
}

@interface Greeter : NSObject
@property (nonatomic, strong) NSString *prefix;
- (void)greet:(const std::string&)name;
@end

@implementation Greeter
- (void)greet:(const std::string&)name {
    NSString *who = [NSString stringWithUTF8String:name.c_str()];
    NSLog(@"%@, %@!", self.prefix ?: @"Hello", who);
}
@end

int main(int argc, char* argv[]) {
    @autoreleasepool {
        std::vector<std::string> names(argv + 1, argv + argc);
        auto greeter = [[Greeter alloc] init];
        greeter.prefix = @"Hi";
        const auto raw = R"(a "raw" string: // stays text)";
        for (const auto& n : firstN(names, 16u)) {
            [greeter greet:n];
        }
        if (names.empty() && greeter != nil) {
            NSLog(@"%s", raw);
            return 2;
        }
    }
    return 0;
}
