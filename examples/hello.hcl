# hello.hcl: the greeter as a Nomad job.
job "hello" {
  datacenters = ["dc1"]
  type        = "service"

  group "web" {
    count = 2

    network {
      port "http" {
        to = 8080
      }
    }

    task "greeter" {
      driver = "docker"

      config {
        image = "example/hello:2.1"
        ports = ["http"]
      }

      template {
        data        = <<EOH
GREETING="Hello from {{ env "NOMAD_ALLOC_ID" }}"
EOH
        destination = "local/env"
        env         = true
      }

      resources {
        cpu    = 100 # MHz
        memory = 128
      }
    }
  }
}
