# syntax=docker/dockerfile:1
# hello.dockerfile: builds and runs the hello program.
# A # opens a comment only at the start of a line; don't mind the apostrophe.

ARG DEBIAN_VERSION=12
FROM debian:${DEBIAN_VERSION}-slim AS build
ARG DEBIAN_FRONTEND=noninteractive
RUN apt-get update \
 && apt-get install -y --no-install-recommends gcc libc6-dev make \
 && rm -rf /var/lib/apt/lists/*

WORKDIR /src
COPY --chown=1000:1000 . .
RUN make CFLAGS="-O2 -Wall" hello && strip hello

RUN <<EOF
set -e
if [ ! -x ./hello ]; then
  echo "no hello built" >&2   # this # is the shell's
  exit 1
fi
EOF

FROM debian:${DEBIAN_VERSION}-slim
LABEL org.opencontainers.image.title="hello" \
      org.opencontainers.image.description='Greets people'
ENV GREETING="Hello" PATH="/opt/hello/bin:$PATH"
COPY --from=build /src/hello /opt/hello/bin/hello
EXPOSE 8080/tcp
USER 1000
HEALTHCHECK --interval=30s CMD ["hello", "--check"]
ONBUILD RUN echo don't build on me
ENTRYPOINT ["hello"]
CMD ["world"]
