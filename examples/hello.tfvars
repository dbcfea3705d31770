# hello.tfvars: values for the greeter's variables.
region      = "eu-north-1"
environment = "prod"
enabled     = true
instances   = 3
ratio       = 0.75
volumes = [
  { name = "/dev/sdb", size = 100 },
  { name = "/dev/sdc", size = 200 },
]
tags = {
  Team    = "hall"
  Billing = null
}
