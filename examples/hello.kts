// build.gradle.kts: a Kotlin script that Gradle runs to build hello.
// Words such as val and fun stay grey inside this comment.
import org.jetbrains.kotlin.gradle.dsl.JvmTarget

plugins {
    kotlin("jvm") version "1.9.24"
    application
}

group = "org.example"
version = "1.0.0-SNAPSHOT"

repositories {
    mavenCentral()
}

val junitVersion: String by project
val isCi = System.getenv("CI") != null

dependencies {
    implementation(kotlin("stdlib"))
    testImplementation("org.junit.jupiter:junit-jupiter:$junitVersion")
    testRuntimeOnly("org.junit.platform:junit-platform-launcher")
}

application {
    mainClass.set("org.example.hello.MainKt")
}

kotlin {
    compilerOptions { jvmTarget.set(JvmTarget.JVM_17) }
}

tasks.test {
    useJUnitPlatform()
    maxParallelForks = if (isCi) 1 else Runtime.getRuntime().availableProcessors() / 2
    /* A block comment: "quotes" here are text. */
    testLogging { events("passed", "skipped", "failed") }
}

tasks.register<Copy>("dist") {
    from(layout.buildDirectory.dir("libs"))
    into("${rootDir}/dist")
    doLast { println("copied ${'$'}{name} jars") }
}
