// hello.cu: adds two vectors on the device and greets from every block.
// The qualifiers (__global__, __device__) and the <<< >>> launch are
// CUDA's own and stay plain: the rules are C++'s, as the language is.
#include <cstdio>
#include <cuda_runtime.h>

#define CHECK(call)                                                   \
    do {                                                              \
        cudaError_t err_ = (call);                                    \
        if (err_ != cudaSuccess) {                                    \
            std::fprintf(stderr, "%s\n", cudaGetErrorString(err_));   \
            return 1;                                                 \
        }                                                             \
    } while (0)

template <typename T>
__global__ void add(const T* __restrict__ a, const T* b, T* out, int n) {
    __shared__ float cache[256];
    int i = blockIdx.x * blockDim.x + threadIdx.x;
    if (i < n) {
        out[i] = a[i] + b[i];
    }
    if (threadIdx.x == 0) printf("hello from block %d\n", blockIdx.x);
    __syncthreads();
}

int main() {
    constexpr int n = 1 << 20;
    float *a = nullptr, *b = nullptr, *out = nullptr;
    CHECK(cudaMallocManaged(&a, n * sizeof(float)));
    CHECK(cudaMallocManaged(&b, n * sizeof(float)));
    CHECK(cudaMallocManaged(&out, n * sizeof(float)));
    for (int i = 0; i < n; ++i) { a[i] = 1.0f; b[i] = 2.5e-1f; }
    add<float><<<(n + 255) / 256, 256>>>(a, b, out, n);
    CHECK(cudaDeviceSynchronize());
    std::printf("out[0] = %f\n", out[0]);
    cudaFree(a); cudaFree(b); cudaFree(out);
    return 0;
}
