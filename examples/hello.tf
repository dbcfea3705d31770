# Main configuration for the greeter
terraform {
  required_version = ">= 1.5.0"
  required_providers {
    aws = {
      source  = "hashicorp/aws"
      version = "~> 5.0"
    }
  }
  backend "s3" {
    bucket = "hello-state"
    key    = "prod/terraform.tfstate"
    region = "eu-north-1"
  }
}

provider "aws" {
  region = var.region
}

locals {
  name = "hello-${var.environment}"
  tags = merge(var.tags, { Name = local.name })
  ports = [80, 443]
}

/* A multi-line
   comment */
resource "aws_instance" "web" {
  count         = var.enabled ? 2 : 0
  ami           = data.aws_ami.ubuntu.id
  instance_type = "t3.micro"
  monitoring    = true
  user_data     = <<-EOT
    #!/bin/bash
    echo "Hello, ${local.name}" > /var/www/index.html
  EOT

  dynamic "ebs_block_device" {
    for_each = var.volumes
    content {
      device_name = ebs_block_device.value.name
      volume_size = ebs_block_device.value.size # GiB
    }
  }

  lifecycle {
    create_before_destroy = true
    ignore_changes        = [tags]
  }
}

variable "region" {
  type        = string
  default     = "eu-north-1"
  description = "Where the greeter runs"
}

variable "volumes" {
  type = list(object({
    name = string
    size = number
  }))
  default = []
}

output "ips" {
  value     = [for i in aws_instance.web : i.public_ip if i.public_ip != null]
  sensitive = false
}

// A slash pair opens a comment too; in a string it is text.
resource "null_resource" "notes" {
  triggers = {
    url    = "https://example.org/#greeting"
    colour = "#ffcc00"
    note   = "say \"hello\" // not a comment"
  }
  template = "%{ if var.loud }HELLO%{ else }hello%{ endif }"
}
